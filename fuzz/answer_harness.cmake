# The one-form session and the answer oracle, on the shared host doubles: used by the fuzz target and the
# hostile-input tests, which replay the fuzzer's corpus and findings.
if(NOT TARGET tavrin_answer_harness)
    add_library(tavrin_answer_harness STATIC
        "${CMAKE_CURRENT_LIST_DIR}/answer_oracle.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/form_session.cpp"
        "${CMAKE_CURRENT_LIST_DIR}/fuzz_input.cpp"
    )
    target_include_directories(tavrin_answer_harness PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
    target_link_libraries(tavrin_answer_harness PUBLIC host_doubles devhost_loader devhost_client tavrin_logic)
endif()
