// The version report.  The numbers are fixed in the library; the Windows
// version resource is never consulted.
#include "nimbrel.h"

int32_t NIMBREL_CALL Nimbrel_GetVersionInfo(uint8_t* major, uint8_t* minor, uint8_t* release,
                                            uint8_t* build) {
    // One byte through each address, in argument order: when the host
    // passes one address four times, the last write (the build) stays.
    *major = NIMBREL_VERSION_MAJOR;
    *minor = NIMBREL_VERSION_MINOR;
    *release = NIMBREL_VERSION_RELEASE;
    *build = NIMBREL_VERSION_BUILD;
    return NIMBREL_OK;
}
