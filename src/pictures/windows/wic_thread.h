#pragma once
// WIC, the system's picture decoder, needs COM. Setting COM up on the window's own thread
// (apartment-threaded, as a window's thread must be) cost some 35 ms under Wine at the first
// picture, and loading the codecs nearly as much again. Instead one thread of the program joins
// COM's multithreaded apartment, which costs next to nothing, makes the imaging factory and
// loads the JPEG codec, and then stays in the apartment until the program ends. Every thread
// that has not set up COM itself belongs to that apartment too (COM's implicit multithreaded
// apartment), so the window's thread decodes with the factory directly, without COM of its
// own and without handing each picture to another thread. The factory is never released.
//
// The thread starts when the window asks for it (before the window builds its controls, so
// both happen at once) or at the first picture.
struct IWICImagingFactory;

namespace sw2::wic {

// Starts the thread unless it runs already. Returns at once.
void StartWicThread();

// The imaging factory; the first call waits until the thread has made it. Raises JpegError
// with COM's HRESULT when COM or the factory could not be set up. For threads that have not
// set up COM themselves (the window's never does; a file dialog sets it up and ends it again
// within its own call).
IWICImagingFactory& Factory();

}  // namespace sw2::wic
