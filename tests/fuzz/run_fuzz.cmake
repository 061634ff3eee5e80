# One fuzzing run of the reader: a fresh corpus made of the game's two descriptions, a fixed seed,
# a fixed number of inputs. A crash, a leak, a time-out or a sanitizer report fails it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SEEDS}/Unit1.dfm ${SEEDS}/Unit2.dfm DESTINATION ${WORK})
execute_process(
  COMMAND ${PROGRAM} -seed=20261222 -runs=${RUNS} -max_len=65536 -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK}/ ${WORK}
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a fault (exit code ${code}); the input is in ${WORK}")
endif()
