// Export / "Source as HTML " and "XB Text as HTML": the SXB editor's text or
// the XB tab's text as a standalone HTML page (htmlexport/uhtmlexport.h),
// written where the user chooses.
#pragma once

class TForm1;

namespace uhtmlexportmenu {

// Enables "Source as HTML ", adds "XB Text as HTML" (MnHTMLXB) below it and
// connects both to the commands below.
void install(TForm1* form);

// Each asks for the page's name (offering the file's own name with ".html"
// appended), writes the page and logs its name. The project name heading the
// page is the source's name without extension. Nothing to export, or a
// cancelled dialog, writes nothing; a page that cannot be written is an error.
void MnHTMLClick(TForm1* form);
void MnHTMLXBClick(TForm1* form);

}  // namespace uhtmlexportmenu
