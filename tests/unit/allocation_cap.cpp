// No unit test needs a gigabyte in one piece: past that ASan stops the test, so a size taken on
// trust from a header fails here instead of merely costing memory and seconds.
extern "C" const char* __asan_default_options() { return "max_allocation_size_mb=1024"; }
