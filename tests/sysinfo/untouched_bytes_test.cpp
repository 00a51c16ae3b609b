#include "sysinfo/support.hpp"
