# Joins the page sources into the one document and emits it twice:
#   OUT_HTML  the page itself (UTF-8, LF line ends, no line break after </html>)
#   OUT_CPP   a C++ source holding the very same bytes as one constant array
# Usage: cmake -DPAGE_DIR=... -DOUT_HTML=... -DOUT_CPP=... -P assemble_page.cmake
#
# A line "@@include some/file@@" (the marker may stand anywhere) is replaced by the
# named file's text, taken relative to PAGE_DIR, with its final line breaks removed
# and, in scripts (.js), without the lines that hold only a // comment. Included
# files may include others.
#
# A line "@@bundle some/module.js@@" is replaced by that ES module and every module it
# imports, bundled into one flat script by esbuild (ESBUILD, else found on PATH):
# not minified, names kept, each module's top-level names made distinct, the
# modules in import order; the lines that hold only a // comment are left out, and
# each level of indentation is one tab.
#
# Then the marker "@@csp@@" is replaced by the page's content security policy, a
# meta element that admits exactly the page's own style sheet, inline style
# attributes and scripts by the SHA-256 of their text as joined here, and nothing
# else: no other script or style, no network, no plugin, frame or form target.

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

if(NOT DEFINED ESBUILD)
  find_program(ESBUILD esbuild)
endif()

# The bundle of the module `path` (relative to PAGE_DIR) into `out`.
function(vql_bundle path out)
  if(NOT ESBUILD)
    message(FATAL_ERROR "assemble_page: esbuild is needed to bundle ${path}")
  endif()
  execute_process(
    COMMAND "${ESBUILD}" "${PAGE_DIR}/${path}" --bundle --format=esm --charset=utf8 --log-level=warning
    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "assemble_page: esbuild could not bundle ${path}:\n${err}")
  endif()
  string(REGEX REPLACE "\n+$" "" text "${text}")
  # esbuild indents by two spaces a level; the page indents by tabs, a byte a level.
  foreach(level RANGE 8)
    string(REGEX REPLACE "\n(\t*)  " "\n\\1\t" text "${text}")
  endforeach()
  string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "\n${text}")
  string(REGEX REPLACE "^\n+" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

vql_read_source("index.html" page)

set(depth 0)
while(TRUE)
  string(REGEX MATCH "@@(include|bundle) ([^@\n]+)@@" marker "${page}")
  if(NOT marker)
    break()
  endif()
  set(name "${CMAKE_MATCH_2}")
  if(CMAKE_MATCH_1 STREQUAL "bundle")
    vql_bundle("${name}" body)
  else()
    vql_read_source("${name}" body)
  endif()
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

# Base64 (with padding) of the bytes that the hexadecimal text `hex` spells.
function(vql_hex_to_base64 hex out)
  set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" hexlen)
  set(text "")
  set(at 0)
  while(at LESS hexlen)
    # Three bytes (or the one or two left at the end) make four digits.
    string(SUBSTRING "${hex}" ${at} 6 group)
    string(LENGTH "${group}" glen)
    math(EXPR nbytes "${glen} / 2")
    math(EXPR bits "0x${group} << (8 * (3 - ${nbytes}))")
    math(EXPR ndigits "${nbytes} + 1")
    foreach(shift 18 12 6 0)
      if(ndigits GREATER 0)
        math(EXPR index "(${bits} >> ${shift}) & 63")
        string(SUBSTRING "${digits}" ${index} 1 digit)
        string(APPEND text "${digit}")
        math(EXPR ndigits "${ndigits} - 1")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A policy source for `text`: 'sha256-{base64 of its SHA-256}'.
function(vql_hash_source text out)
  string(SHA256 hex "${text}")
  vql_hex_to_base64("${hex}" b64)
  set(${out} "'sha256-${b64}'" PARENT_SCOPE)
endfunction()

# The policy sources of every element `tag` in `text`, each hashed over its text
# exactly as written between its opening and closing tags, into `out_hashes`;
# `out_rest` gets `text` with those texts cut out (the tags stay).
function(vql_element_hashes text tag out_hashes out_rest)
  set(hashes "")
  set(rest "")
  while(TRUE)
    string(FIND "${text}" "<${tag}>" open)
    if(open EQUAL -1)
      break()
    endif()
    string(LENGTH "<${tag}>" olen)
    math(EXPR from "${open} + ${olen}")
    string(SUBSTRING "${text}" 0 ${from} before)
    string(SUBSTRING "${text}" ${from} -1 text)
    string(FIND "${text}" "</${tag}>" close)
    if(close EQUAL -1)
      message(FATAL_ERROR "assemble_page: <${tag}> is not closed")
    endif()
    string(SUBSTRING "${text}" 0 ${close} body)
    string(SUBSTRING "${text}" ${close} -1 text)
    string(APPEND rest "${before}")
    vql_hash_source("${body}" hash)
    list(APPEND hashes "${hash}")
  endwhile()
  string(APPEND rest "${text}")
  set(${out_hashes} "${hashes}" PARENT_SCOPE)
  set(${out_rest} "${rest}" PARENT_SCOPE)
endfunction()

# The policy sources of the distinct values of the inline style attributes in the
# markup `text`, into `out_hashes`. The values are hashed as written, so they must
# be double-quoted and hold no character reference.
function(vql_style_attribute_hashes text out_hashes)
  set(hashes "")
  while(text MATCHES "<[A-Za-z][^<>]*[ \t\n]style=\"([^\"]*)\"")
    set(value "${CMAKE_MATCH_1}")
    if(value MATCHES "&")
      message(FATAL_ERROR "assemble_page: style attribute \"${value}\" holds a character reference")
    endif()
    vql_hash_source("${value}" hash)
    list(APPEND hashes "${hash}")
    string(FIND "${text}" "style=\"${value}\"" at)
    string(LENGTH "style=\"${value}\"" len)
    math(EXPR at "${at} + ${len}")
    string(SUBSTRING "${text}" ${at} -1 text)
  endwhile()
  if(text MATCHES "<[A-Za-z][^<>]*[ \t\n]style[ \t\n]*=")
    message(FATAL_ERROR "assemble_page: a style attribute is not written as style=\"...\"")
  endif()
  list(REMOVE_DUPLICATES hashes)
  set(${out_hashes} "${hashes}" PARENT_SCOPE)
endfunction()

if(NOT page MATCHES "</html>$")
  message(FATAL_ERROR "assemble_page: the document must end with </html>")
endif()

# The policy. Scripts and the style sheet are hashed as they stand in the page;
# markup style attributes, when there are any, are admitted by their values' hashes
# ('unsafe-hashes' lets a hash stand for an attribute, not only for an element).
vql_element_hashes("${page}" "script" script_hashes markup)
vql_element_hashes("${markup}" "style" style_hashes markup)
list(LENGTH script_hashes nscripts)
list(LENGTH style_hashes nstyles)
if(NOT nscripts EQUAL 2 OR NOT nstyles EQUAL 1)
  message(FATAL_ERROR "assemble_page: the page must hold two plain <script> and one plain <style> element")
endif()
if(markup MATCHES "<(script|style)[ \t\n/]")
  message(FATAL_ERROR "assemble_page: a <script> or <style> element carries attributes")
endif()
vql_style_attribute_hashes("${markup}" attribute_hashes)
if(NOT attribute_hashes STREQUAL "")
  list(PREPEND attribute_hashes "'unsafe-hashes'")
endif()
list(JOIN script_hashes " " script_src)
list(JOIN style_hashes " " style_src)
list(JOIN attribute_hashes " " attribute_src)
string(STRIP "${style_src} ${attribute_src}" style_src)
set(policy "default-src 'none'; script-src ${script_src}; style-src ${style_src}; base-uri 'none'; form-action 'none'")
string(FIND "${page}" "@@csp@@" at)
string(FIND "${page}" "@@csp@@" last REVERSE)
string(FIND "${markup}" "@@csp@@" in_markup)
if(at EQUAL -1 OR NOT at EQUAL last OR in_markup EQUAL -1)
  message(FATAL_ERROR "assemble_page: the markup, outside the scripts and the style sheet, must hold @@csp@@ once")
endif()
string(REPLACE "@@csp@@" "<meta http-equiv=\"Content-Security-Policy\" content=\"${policy}\">" page "${page}")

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
