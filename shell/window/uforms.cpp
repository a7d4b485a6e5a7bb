#include "shell/window/uforms.h"

TFormImport* FormImport = nullptr;
TFormHex2Bin* FormHex2Bin = nullptr;
TFormTiFiles* FormTiFiles = nullptr;
TFormDSKx* FormDSKx = nullptr;
