package com.pincut.host;

// A host program as small as a host can be: it loads the game's library as an
// app does, stands in for the activity, answers rewarded videos from a thread
// of its own and exits with the game's exit code. The game's report (with
// --report) is the program's output.
//
//   java -Djava.library.path=DIR -cp pincut-java-host.jar com.pincut.host.JavaHost [pincut flags]
public final class JavaHost {
  private JavaHost() {}

  // The activity's side of the bridge: what the game calls by name.
  public static final class Activity {
    public boolean isShowAdButton() { return true; }

    // The video is reported watched from a host thread, as an ad SDK answers.
    public void showRewardVideoAd(int id) {
      say("showRewardVideoAd(" + id + ")");
      Thread answer = new Thread(() -> {
        say("rewarded video " + id + " watched");
        GamePlayer.sendMessage("SDKManager", "OnShowVideoSuccessed", String.valueOf(id));
      }, "host-video");
      answer.setDaemon(true);
      answer.start();
    }

    public void showInterstitialAd(int kind) { say("showInterstitialAd(" + kind + ")"); }
    public void showBannerAd(String where) { say("showBannerAd(" + where + ")"); }
    public void closeBannerAd() { say("closeBannerAd()"); }
    public void onRenderMain() {}
    public String isShowMode() { return "1"; }
    public String isShowModeGame() { return "1"; }
    public String isShowModeGameName() { return ""; }
    public void showMoreGame() {}
    public boolean isShowMoreGame() { return false; }
    public void showPrivacyPolicy() {}
    public boolean isShowPrivacyPolicy() { return false; }
    public boolean isShowFeedback() { return false; }
    public void showFeedback() {}
    public void onEventAnalytics(String key, String value) { say("onEventAnalytics(" + key + ", " + value + ")"); }
    public void vibrateShort(int milliseconds) {}
    public Object getSystemService(String name) { return null; }
    public void showFloatIconAd() {}
    public void closeFloatIconAd() {}
    public String getSDKConf() { return "{}"; }
    public void showDefaultBannerAd() {}
    public void showNativeBannerAd() {}
    public String getApkChannel() { return "java-host"; }
    public void quit() { say("quit()"); }
  }

  static void say(String line) { System.err.println("java-host: " + line); }

  public static void main(String[] args) {
    System.loadLibrary("pincut");
    GamePlayer.currentActivity = new Activity();
    final int code = GamePlayer.run(args);
    say("the game ended with exit code " + code);
    System.exit(code);
  }
}
