#pragma once

// The colour types that travel in queued signals (registered by the first call of
// ManagerCMM_Profile() under their full names). One place for the declarations, so that every
// user of these types includes this header instead of declaring them again.
#include "cmm/profile/cProfile.h"
#include "cmm/transform/cXForm.h"
#include "cmm/colour/sCIELab.h"

#include <QMetaType>

Q_DECLARE_METATYPE(Nurvo::CMM::sCIELab)
Q_DECLARE_METATYPE(Nurvo::CMM::cProfile::ptr_t)
Q_DECLARE_METATYPE(Nurvo::CMM::cXForm::ptr_t)
