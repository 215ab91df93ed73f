package com.pincut.test;

// Methods of every shape the interop supports, and ways to fail.
public class Probe {
  public static Probe current = new Probe("current");
  public static Object nothing = null;
  public static int count = 3;
  public Probe notStatic = null;

  private final String name;

  public Probe(String name) { this.name = name; }

  public static String echo(String text) { return text; }
  public static boolean hasLength(String text, int length) { return text.length() == length; }
  public static String nullText() { return null; }
  public static boolean isPositive(int value) { return value > 0; }
  public static String join(long[] values) {
    StringBuilder out = new StringBuilder();
    for (int i = 0; i < values.length; ++i) out.append(i > 0 ? "," : "").append(values[i]);
    return out.toString();
  }
  public static String describe(int number, long[] values, String text) {
    return number + "|" + join(values) + "|" + text;
  }
  public static void touch() { ++count; }
  public static void boom(String message) { throw new IllegalStateException(message); }
  public static void boomWithoutMessage() { throw new UnsupportedOperationException(); }
  public static Probe create(String name) { return new Probe(name); }
  public static Object make(String name) { return new Probe(name); }
  public static Object none() { return null; }

  public String name() { return name; }
  public String greet(String other) { return name + " greets " + other; }
  public boolean named(String other) { return name.equals(other); }
  public void fail() { throw new IllegalArgumentException(name + " failed"); }
  public Probe child(String suffix) { return new Probe(name + "/" + suffix); }
}
