# SPDX-License-Identifier: MIT
# Gives every member of a GNU import library that lacks it the @feat.00
# symbol with bit 0 set, which tells an MSVC-compatible linker that the
# object is safe under /SAFESEH.  Run by the Windows build after the DLL is
# linked:  cmake -DLIBRARY=... -DAR=... -DNM=... -DOBJCOPY=... -DWORK_DIR=...
#                -P mark-safeseh.cmake
# Only members that hold no code are changed (the linker's head and tail
# members, which hold import tables); a member with code and no marker
# stops the build, since nothing here can tell whether it is safe.
foreach(var LIBRARY AR NM OBJCOPY WORK_DIR)
    if(NOT ${var})
        message(FATAL_ERROR "mark-safeseh: ${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(COMMAND ${AR} x ${LIBRARY} WORKING_DIRECTORY ${WORK_DIR}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${AR} t ${LIBRARY} OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" members "${members}")

set(marked "")
foreach(member IN LISTS members)
    execute_process(COMMAND ${NM} ${member} WORKING_DIRECTORY ${WORK_DIR}
                    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    if(symbols MATCHES "@feat\\.00")
        continue()
    endif()
    if(symbols MATCHES " [Tt] ")
        message(FATAL_ERROR "mark-safeseh: ${member} of ${LIBRARY} holds code but no @feat.00")
    endif()
    execute_process(COMMAND ${OBJCOPY} --add-symbol @feat.00=1,local ${member}
                    WORKING_DIRECTORY ${WORK_DIR} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND marked ${member})
endforeach()
if(marked)
    execute_process(COMMAND ${AR} r ${LIBRARY} ${marked} WORKING_DIRECTORY ${WORK_DIR}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
file(REMOVE_RECURSE ${WORK_DIR})
