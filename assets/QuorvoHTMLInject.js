// Injected into pages shown in the game's web views. initXButton adds a close button in the top
// right corner; pressing it sends the page message "x_button" to the game.
(function () {
  if (window.initXButton) return;
  window.initXButton = function () {
    if (document.getElementById('quorvo-x-button')) return;
    var button = document.createElement('button');
    button.id = 'quorvo-x-button';
    button.type = 'button';
    button.setAttribute('aria-label', 'Close');
    button.textContent = '\u00d7';
    button.style.cssText = 'position:fixed;top:12px;right:12px;z-index:2147483647;width:40px;height:40px;' +
      'border:none;border-radius:20px;background:rgba(0,0,0,0.6);color:#fff;font-size:28px;line-height:40px;' +
      'padding:0;cursor:pointer;';
    button.addEventListener('click', function () {
      window.location.href = 'quorvo://x_button';
    });
    document.body.appendChild(button);
  };
})();
