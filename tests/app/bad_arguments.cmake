# Run by ctest: cmake -DPROGRAM=<path to shooter> -P bad_arguments.cmake
# Bad command lines must end with exit code 2 and show the usage.

if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM is not set")
endif()

# expect_exit_2(<stderr must mention usage: TRUE/FALSE> <arguments...>)
function(expect_exit_2 wants_usage)
  execute_process(COMMAND "${PROGRAM}" ${ARGN}
                  RESULT_VARIABLE code
                  OUTPUT_VARIABLE out
                  ERROR_VARIABLE err
                  TIMEOUT 30)
  string(REPLACE ";" " " shown "${ARGN}")
  if(NOT code STREQUAL "2")
    message(FATAL_ERROR "'${shown}': expected exit code 2, got '${code}'\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  string(TOLOWER "${err}" err_lower)
  if(wants_usage AND NOT err_lower MATCHES "usage")
    message(FATAL_ERROR "'${shown}': stderr does not show the usage\nstderr:\n${err}")
  endif()
endfunction()

expect_exit_2(TRUE range --no-such-option)
expect_exit_2(TRUE range --seed abc)
expect_exit_2(TRUE watch --no-such-option)
expect_exit_2(TRUE watch --frames 0)
expect_exit_2(TRUE watch --level 42)
expect_exit_2(TRUE watch --record session.txt)
expect_exit_2(TRUE watch --manual --record same.db --store same.db)
expect_exit_2(TRUE dump)
expect_exit_2(TRUE dump weapons/rifle combat/bullet)
expect_exit_2(TRUE dump --scene Game)
expect_exit_2(FALSE dump no/such-template)
expect_exit_2(TRUE schema --no-such-option)
expect_exit_2(FALSE schema --content /no/such/dir)
expect_exit_2(FALSE check --watch /no/such/dir)

# No display: says so, names the headless command, and exits with 2.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                        "${PROGRAM}" watch --frames 1
                RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 30)
if(NOT code STREQUAL "2" OR NOT err MATCHES "no display" OR NOT err MATCHES "shooter play")
  message(FATAL_ERROR "watch without a display: expected exit 2 naming shooter play, got '${code}'\nstderr:\n${err}")
endif()

expect_exit_2(TRUE play --no-such-option)
expect_exit_2(TRUE play --level 42)
expect_exit_2(TRUE play --level 99999999999)
expect_exit_2(TRUE play --gun -1)
expect_exit_2(TRUE play --store /dev/null/store.db)
expect_exit_2(TRUE batch --runs 0)
expect_exit_2(TRUE batch --set weapons/rifle:ScriptWeapon.nofield=1)
expect_exit_2(TRUE batch --shard 0/2)
expect_exit_2(TRUE campaign --level 3)
expect_exit_2(TRUE campaign --gun 9)
expect_exit_2(TRUE campaign --seconds 0)

expect_exit_2(TRUE sweep --no-such-option)
expect_exit_2(TRUE sweep --set weapons/rifle:ScriptWeapon.damage=10..40)
expect_exit_2(TRUE tune --no-such-option)
expect_exit_2(TRUE tune --set weapons/rifle:ScriptWeapon.damage=10..40)
expect_exit_2(TRUE batch campaign --runs 0)
