// The smaller forms of the window, created at start-up in their fixed order.
// Each lives with its engine (import/, hex2bin/, tifiles/) or in its own
// file here (uhighlight, urepident); this is where their one instance each
// is kept.
#pragma once

#include <QDialog>

#include "hex2bin/formhex2bin.h"
#include "import/formimport.h"
#include "shell/window/uhighlight.h"
#include "shell/window/urepident.h"
#include "tifiles/formtifiles.h"
#include "tifiles/udskshortcut.h"

extern TFormImport* FormImport;
extern TFormHex2Bin* FormHex2Bin;
extern TFormTiFiles* FormTiFiles;
extern TFormDSKx* FormDSKx;
