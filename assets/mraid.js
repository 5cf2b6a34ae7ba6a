// The MRAID bridge injected into cross-promotion pages. The page calls mraid.*; the game drives the
// bridge through window.mraidbridge.* once the script is in. mraid.open() asks the game to open the
// campaign's store link (the page's own link is not used); mraid.close() ends the stage.
(function () {
  if (window.mraid && window.mraidbridge) return;
  window.app = window.app || {};

  var STATES = { LOADING: 'loading', DEFAULT: 'default', EXPANDED: 'expanded', RESIZED: 'resized', HIDDEN: 'hidden' };
  var PLACEMENT_TYPES = { INLINE: 'inline', INTERSTITIAL: 'interstitial' };
  var state = STATES.LOADING;
  var placementType = PLACEMENT_TYPES.INLINE;
  var viewable = false;
  var listeners = {};

  function send(url) {
    window.location.href = url;
  }

  function fire(event, args) {
    var list = (listeners[event] || []).slice();
    for (var i = 0; i < list.length; i++) {
      try {
        list[i].apply(window, args || []);
      } catch (e) {
        // A page listener that throws does not stop the others.
      }
    }
  }

  var mraid = {
    STATES: STATES,
    PLACEMENT_TYPES: PLACEMENT_TYPES,
    INLINE: PLACEMENT_TYPES.INLINE,
    INTERSTITIAL: PLACEMENT_TYPES.INTERSTITIAL,
    getVersion: function () { return '2.0'; },
    getState: function () { return state; },
    getPlacementType: function () { return placementType; },
    isViewable: function () { return viewable; },
    addEventListener: function (event, listener) {
      if (typeof listener !== 'function') return;
      (listeners[event] = listeners[event] || []).push(listener);
    },
    removeEventListener: function (event, listener) {
      var list = listeners[event] || [];
      for (var i = list.length - 1; i >= 0; i--) {
        if (!listener || list[i] === listener) list.splice(i, 1);
      }
    },
    open: function () { send('mraid://open'); },
    close: function () { send('quorvo://close_ad'); },
    useCustomClose: function () {},
    expand: function () {},
    resize: function () {},
  };

  window.mraidbridge = {
    setState: function (value) { state = value; },
    setPlacementType: function (value) { placementType = value; },
    setIsViewable: function (value) { viewable = !!value; },
    notifyStateChangeEvent: function () { fire('stateChange', [state]); },
    notifyViewableChangeEvent: function () { fire('viewableChange', [viewable]); },
    fireReadyEvent: function () { fire('ready', []); },
  };

  window.mraid = mraid;
})();
