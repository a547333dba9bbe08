// SPDX-License-Identifier: MIT
// vorpelt-check --photos: a camera save's album as PNG files in a folder.
#pragma once

#include <cstdio>
#include <string>

namespace vorpelt::saves {

// Writes the album of the save in save_name to folder/photo-NN.png (NN from 01, in the
// album's order; the folder is made if it is missing), each made whole in a folder of the
// run's own and renamed over its name, so that a link of that name is replaced, never
// followed. Reports how many on out, and which photo-NN.png beyond them were there
// before and remain. False, with the reason in error, for a file that is not a camera
// save's size or a photo that could not be written; photos written before it stay.
bool export_photos(const std::string& folder, const std::string& save_name, std::FILE* out,
                   std::string& error);

}  // namespace vorpelt::saves
