// The image-to-field loader: an image file's bytes into a BLOB field of a
// recordset open for update, before the row is saved.
#pragma once

#include "platform/ado/recordset.h"

#include <QString>

namespace quortex2 {

// Stores the bytes of the file into the field. False (field untouched) when
// the file cannot be read; an error of the field itself (a read-only
// recordset) is thrown as runtime::Error.
bool LoadPictureIntoField(ado::Field field, const QString& imagePath);
// The QR image is loaded the same way.
inline bool LoadQrImageIntoField(ado::Field field, const QString& imagePath) {
    return LoadPictureIntoField(field, imagePath);
}

}  // namespace quortex2
