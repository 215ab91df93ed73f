// Benchmarks live in the other files of this folder; Google Benchmark supplies main().
