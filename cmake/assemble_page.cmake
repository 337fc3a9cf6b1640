# Joins the page sources into the one document and emits it twice:
#   OUT_HTML  the page itself (UTF-8, LF line ends, no line break after </html>)
#   OUT_CPP   a C++ source holding the very same bytes as one constant array
# Usage: cmake -DPAGE_DIR=... -DOUT_HTML=... -DOUT_CPP=... -P assemble_page.cmake
#
# A line "@@include some/file@@" (the marker may stand anywhere) is replaced by the
# named file's text, taken relative to PAGE_DIR, with its final line breaks removed
# and, in scripts (.js), without the lines that hold only a // comment. Included
# files may include others.

cmake_minimum_required(VERSION 3.25)

foreach(var PAGE_DIR OUT_HTML OUT_CPP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "assemble_page: ${var} is not set")
  endif()
endforeach()

function(vql_read_source path out)
  if(NOT EXISTS "${PAGE_DIR}/${path}")
    message(FATAL_ERROR "assemble_page: missing page source ${path}")
  endif()
  file(READ "${PAGE_DIR}/${path}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REGEX REPLACE "\n+$" "" text "${text}")
  if(path MATCHES "\\.js$")
    # Lines that hold only a comment are for the sources' readers; the page ships
    # the code without them (every other line stays exactly as written).
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
    string(REGEX REPLACE "^\n" "" text "${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

vql_read_source("index.html" page)

set(depth 0)
while(TRUE)
  string(REGEX MATCH "@@include ([^@\n]+)@@" marker "${page}")
  if(NOT marker)
    break()
  endif()
  set(name "${CMAKE_MATCH_1}")
  vql_read_source("${name}" body)
  string(FIND "${page}" "${marker}" at)
  string(LENGTH "${marker}" mlen)
  string(SUBSTRING "${page}" 0 ${at} head)
  math(EXPR rest_at "${at} + ${mlen}")
  string(SUBSTRING "${page}" ${rest_at} -1 tail)
  set(page "${head}${body}${tail}")
  math(EXPR depth "${depth} + 1")
  if(depth GREATER 500)
    message(FATAL_ERROR "assemble_page: too many includes (a file includes itself?)")
  endif()
endwhile()

if(NOT page MATCHES "</html>$")
  message(FATAL_ERROR "assemble_page: the document must end with </html>")
endif()

# Write to temporaries and copy only on change, so an unchanged page rebuilds nothing.
file(WRITE "${OUT_HTML}.tmp" "${page}")
file(READ "${OUT_HTML}.tmp" hex HEX)
if(hex MATCHES "^efbbbf")
  message(FATAL_ERROR "assemble_page: the page must not start with a byte-order mark")
endif()
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Break the initialiser into lines of 32 bytes for the compiler's sake.
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUT_CPP}.tmp"
"// Generated from the page sources by cmake/assemble_page.cmake; do not edit.
#include \"page_bytes.hpp\"

namespace vql {

namespace {
constexpr char kBytes[] = {
${bytes}
};
static_assert(sizeof(kBytes) == ${size});
}  // namespace

std::string_view page_bytes() noexcept { return {kBytes, sizeof(kBytes)}; }

}  // namespace vql
")
file(COPY_FILE "${OUT_HTML}.tmp" "${OUT_HTML}" ONLY_IF_DIFFERENT)
file(COPY_FILE "${OUT_CPP}.tmp" "${OUT_CPP}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_HTML}.tmp" "${OUT_CPP}.tmp")
