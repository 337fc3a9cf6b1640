// (placeholder) quiz
const QG = [];
let QZ = [];
function newQuiz() {}
function initQuiz() {}
