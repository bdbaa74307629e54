# Labels of the discovered load tests: they start Xvfb and use pseudo-terminals.
foreach(test IN LISTS load_tests_TESTS)
  set_tests_properties("${test}" PROPERTIES LABELS "x11;pty;load")
endforeach()
