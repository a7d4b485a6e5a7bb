// The side dialogs of the window. Each lives with its engine (import/,
// hex2bin/, tifiles/) or in its own file here (uabout, uhighlight,
// urepident); this is where their one instance each is kept.
//
// A dialog is made the first time it is asked for, as a child of the main
// window: none of them is on screen at start-up, and making them all there
// cost the start a tenth of its time. The globals stay null until then, so
// "not made yet" also means "nothing in it to save".
#pragma once

#include <QDialog>

#include "hex2bin/formhex2bin.h"
#include "import/formimport.h"
#include "shell/window/uabout.h"
#include "shell/window/uhighlight.h"
#include "shell/window/urepident.h"
#include "tifiles/formtifiles.h"
#include "tifiles/udskshortcut.h"

extern TFormImport* FormImport;
extern TFormHex2Bin* FormHex2Bin;
extern TFormTiFiles* FormTiFiles;

TFormAbout* formAbout();
TFormImport* formImport();
TFormHighlight* formHighlight();
TFormHex2Bin* formHex2Bin();
TFormRepIdent* formRepIdent();
TFormTiFiles* formTiFiles();
