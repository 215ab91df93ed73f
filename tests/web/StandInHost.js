// A stand-in for the page's host, as a page that wraps the game would supply
// it: the Java host activity's methods by name, each call recorded, and
// answers sent back through pincut.sendMessage as the Java host's are.
window.pincutHost = {
  calls: [],
  record: function (name, args) {
    this.calls.push(name + '(' + Array.prototype.map.call(args, function (a) { return JSON.stringify(a); }).join(',') + ')');
  },
  answer: function (object, method, argument) {
    setTimeout(function () { window.pincut.sendMessage(object, method, argument); }, 0);
  },
  isShowAdButton: function () { this.record('isShowAdButton', arguments); return true; },
  showRewardVideoAd: function (id) {
    this.record('showRewardVideoAd', arguments);
    this.answer('SDKManager', 'OnShowVideoSuccessed', String(id));
  },
  showInterstitialAd: function () { this.record('showInterstitialAd', arguments); },
  showBannerAd: function () {
    this.record('showBannerAd', arguments);
    // A host's free-form answer, and one aimed at a method that takes no host messages.
    this.answer('SDKManager', 'callback', 'banner shown');
    this.answer('SDKManager', 'InitSDK', '');
  },
  closeBannerAd: function () { this.record('closeBannerAd', arguments); },
  onRenderMain: function () { this.record('onRenderMain', arguments); },
  isShowMode: function () { this.record('isShowMode', arguments); return 'ALL'; },
  getSDKConf: function () { this.record('getSDKConf', arguments); return '{}'; },
  onEventAnalytics: function () { this.record('onEventAnalytics', arguments); }
};
