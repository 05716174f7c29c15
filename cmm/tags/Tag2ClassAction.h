#pragma once

#include "cmm/profile/ICCSignatures.h"
#include "sTagIO.h"

namespace Nurvo::CMM {

// Every tag belongs to one of eight classes by its signature; a class creates, destroys,
// reads and writes objects of one type:
//   text      'desc' 'dmnd' 'dmdd' 'cprt' 'vued' 'targ'   QString
//   XYZ       'rXYZ' 'gXYZ' 'bXYZ' 'wtpt' 'bkpt'          sCIEXYZ
//   matrix    'chad'                                      mat33real_t
//   curve     'rTRC' 'gTRC' 'bTRC' 'kTRC'                 cGammaTable
//   LUT       'A2Bx' 'B2Ax' 'prex' 'gamt'                 cLUT
//   chrm      'chrm'                                      sCIExyYTriple
//   date      'calt'                                      QDateTime
//   unknown   every other signature                       QByteArray (the whole tag)
enum eTagClass : int {
    TagClassText,
    TagClassXYZ,
    TagClassMatrix,
    TagClassCurve,
    TagClassLUT,
    TagClassChromaticity,
    TagClassDateTime,
    TagClassUnknown,
};

enum eTagAction : int {
    TagActionCreate = 0,  // argument: object to copy; result: the copy
    TagActionDestroy = 1, // argument: the object
    TagActionLoad = 2,    // argument: sTagIO*, size: the tag's size; result: new object or null
    TagActionSave = 3,    // argument: sTagIO* with the object; result: non-null on success
};

eTagClass TagClassOf(icTagSignature signature);

void* Tag2ClassAction(icTagSignature signature, eTagAction action, void* argument, unsigned long size);
// The same for a class given directly (a profile keeps a tag it could not decode as a raw
// block of the unknown class whatever its signature).
void* TagClassAction(eTagClass tagClass, eTagAction action, void* argument, unsigned long size);

} // namespace Nurvo::CMM
