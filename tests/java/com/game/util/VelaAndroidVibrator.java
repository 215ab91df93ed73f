package com.game.util;

import com.pincut.test.Calls;

// The vibration plugin of the phone build, recording instead of vibrating.
public class VelaAndroidVibrator {
  private static final VelaAndroidVibrator theInstance = new VelaAndroidVibrator();
  private static volatile boolean unavailable = false;

  // While non-zero, instance() throws, as a plugin that failed to start would.
  public static void unavailable(int value) { unavailable = value != 0; }

  public static VelaAndroidVibrator instance() {
    if (unavailable) throw new IllegalStateException("vibrator plugin unavailable");
    return theInstance;
  }

  public void CustomVibrate(long[] pattern) { Calls.enter("CustomVibrate", (Object) pattern); }
  public void VibrateForGivenDuration(int duration) { Calls.enter("VibrateForGivenDuration", duration); }
  public void StopVibrate() { Calls.enter("StopVibrate"); }
}
