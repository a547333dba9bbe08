// SPDX-License-Identifier: MIT
#include "console/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

namespace vorpelt {

bool fill_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        // The lowest free descriptor is this one, since those below it are open. Held for
        // reading only, so that writes on it still fail as on the closed one: a run that
        // cannot show its text is reported, never taken for a success.
        const int opened = open("/dev/null", O_RDONLY);
        if (opened != fd) {
            if (opened >= 0) close(opened);
            return false;
        }
    }
    return true;
}

}  // namespace vorpelt
