#include "cartinfo/analyze_header.h"
#include "frontend/not_available.h"

namespace vorpelt {

uint16_t analyze_header(Context& ctx, CartHeader&, uint16_t, std::FILE*) {
    not_available(ctx, "Header analysis");
}

}  // namespace vorpelt
