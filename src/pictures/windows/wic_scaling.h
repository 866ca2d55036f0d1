#pragma once
// The Win32 window's scaling of a preview picture to a panel larger than the picture (a screen
// of more than 96 dpi), by WIC's own bitmap scaler. The window's thread uses the factory of
// the WIC thread (wic_thread.h), as the decoder does.
#include "pictures/preview_picture.h"

namespace sw2 {

// `picture` stretched to `width` × `height` (both at least 1), proportions not kept, smoothly
// (WIC's Fant interpolation); opaque, as the decoder gives it. A copy when the size is the
// picture's own. Throws JpegError with WIC's HRESULT when WIC fails.
PreviewPicture ScaleWithWic(const PreviewPicture& picture, int width, int height);

}  // namespace sw2
