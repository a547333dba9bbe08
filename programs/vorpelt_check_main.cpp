// SPDX-License-Identifier: MIT
#include <cstdio>

#include "check/check_run.h"

int main(int argc, char** argv) {
    return vorpelt::check::run_check(argc, argv, stdout, stderr);
}
