# The recording host doubles, the one-form session and the answer oracle: shared by the fuzz target and the
# hostile-input tests, which replay the fuzzer's corpus and findings.
if(NOT TARGET tavrin_answer_harness)
    add_library(tavrin_answer_harness STATIC
        "${CMAKE_CURRENT_LIST_DIR}/answer_oracle.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/form_session.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/fuzz_input.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/host_doubles.cpp"
    )
    target_include_directories(tavrin_answer_harness PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
    target_link_libraries(tavrin_answer_harness PUBLIC devhost_core tavrin_logic)
endif()
