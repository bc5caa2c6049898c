// What the page needs of emscripten's own JavaScript beside what the game's code asks:
// SDL's sound (SDL is built outside emscripten's ports) resumes the page's audio on the
// first touch and calls back through dynCall.
mergeInto(LibraryManager.library, {
  fh_page_library__deps: ['$autoResumeAudioContext', '$dynCall'],
  fh_page_library: function () {},
});
