#pragma once

namespace kit {

// A button that shows only an icon is named by its tooltip: a screen reader reads the
// accessible name, which Qt takes from the text alone and leaves empty here (the tooltip
// is only the description). Applied by one application-wide filter when a button is shown
// or its tooltip changes; a name a screen set itself is kept. Installed at start-up and,
// for tests, as soon as the application object exists.
void instaleazaNumeAccesibile();

} // namespace kit
