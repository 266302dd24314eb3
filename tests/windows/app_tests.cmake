# Tests under Wine of the program's own behaviour on Windows.
