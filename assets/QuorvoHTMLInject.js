// Injected into pages shown in the game's web views.
// - initXButton (the survey): adds a close button in the top right corner; pressing it sends the page
//   message "x_button" to the game.
// - The cross-promotion controls: close and skip countdowns that turn into their buttons, the info
//   button, the page size, and the messages "close_ad", "skip_ad", "open_info" and "cta_clicked". A
//   creative calls window.quorvo.ctaClicked() or marks its call-to-action with data-quorvo-cta.
(function () {
  function send(path) {
    window.location.href = 'quorvo://' + path;
  }

  if (!window.initXButton) {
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
        send('x_button');
      });
      document.body.appendChild(button);
    };
  }

  if (window.quorvo && window.quorvo.controls) return;

  var BUTTON_STYLE = 'position:fixed;z-index:2147483647;min-width:48px;height:48px;border:none;border-radius:24px;' +
    'background:rgba(0,0,0,0.6);color:#fff;font-size:22px;line-height:48px;padding:0 12px;cursor:pointer;';

  // A countdown shown as its seconds, then as a button that sends `path`.
  function Countdown(id, label, path, top) {
    this.id = id;
    this.label = label;
    this.path = path;
    this.top = top;
    this.initial = 0;
    this.remaining = 0;
    this.timer = null;
    this.element = null;
  }
  Countdown.prototype.init = function () {
    if (this.element) return;
    var self = this;
    var element = document.createElement('button');
    element.id = this.id;
    element.type = 'button';
    element.style.cssText = BUTTON_STYLE + 'top:' + this.top + 'px;right:12px;';
    element.addEventListener('click', function () {
      if (self.remaining <= 0) send(self.path);
    });
    document.body.appendChild(element);
    this.element = element;
    this.render();
  };
  Countdown.prototype.render = function () {
    if (!this.element) return;
    this.element.textContent = this.remaining > 0 ? String(Math.ceil(this.remaining)) : this.label;
    this.element.disabled = this.remaining > 0;
  };
  Countdown.prototype.start = function () {
    var self = this;
    if (this.timer || this.remaining <= 0) return;
    this.timer = setInterval(function () {
      self.remaining = Math.max(0, self.remaining - 1);
      self.render();
      if (self.remaining <= 0) self.stop();
    }, 1000);
  };
  Countdown.prototype.stop = function () {
    if (this.timer) clearInterval(this.timer);
    this.timer = null;
  };

  var close = new Countdown('quorvo-close-button', '\u00d7', 'close_ad', 12);
  var skip = new Countdown('quorvo-skip-button', 'Skip', 'skip_ad', 72);

  window.setTimeInitial = function (seconds) { close.initial = Number(seconds) || 0; };
  window.setCloseTimeRemaining = function (seconds) { close.remaining = Number(seconds) || 0; close.render(); };
  window.startCloseTimer = function () { close.start(); };
  window.initCloseTimer = function () { close.init(); };
  window.setSkipTimeInitial = function (seconds) { skip.initial = Number(seconds) || 0; };
  window.setSkipTimeRemaining = function (seconds) { skip.remaining = Number(seconds) || 0; skip.render(); };
  window.startSkipTimer = function () { skip.start(); };
  window.initSkipTimer = function () { skip.init(); };
  window.stopTimer = function () { close.stop(); };
  window.stopSkipTimer = function () { skip.stop(); };

  window.initInfoButton = function () {
    if (document.getElementById('quorvo-info-button')) return;
    var button = document.createElement('button');
    button.id = 'quorvo-info-button';
    button.type = 'button';
    button.setAttribute('aria-label', 'Privacy');
    button.textContent = 'i';
    button.style.cssText = BUTTON_STYLE + 'bottom:12px;left:12px;';
    button.addEventListener('click', function () {
      send('open_info');
    });
    document.body.appendChild(button);
  };

  window.setSize = function (width, height) {
    var root = document.documentElement;
    root.style.width = width + 'px';
    root.style.height = height + 'px';
  };

  window.quorvo = window.quorvo || {};
  window.quorvo.controls = true;
  window.quorvo.ctaClicked = function () {
    send('cta_clicked');
  };
  document.addEventListener('click', function (event) {
    var target = event.target;
    while (target && target !== document) {
      if (target.hasAttribute && target.hasAttribute('data-quorvo-cta')) {
        send('cta_clicked');
        return;
      }
      target = target.parentNode;
    }
  }, true);
})();
