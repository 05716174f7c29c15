// The registry and the cache first touched on a worker thread that has ended since: replacing
// "*SCREEN0" afterwards must still rebuild the cached transforms and announce it. Its own binary,
// since only the first touch of the process shows it.
#include "datastorage/cmm/GetProcessingCMM.h"
#include "datastorage/cmm/cManagerCMM_Profile.h"
#include "datastorage/cmm/cManagerCMM_XForm.h"

#include "common/RunOnQThread.h"
#include "datastorage/cmm/CMMTestProfiles.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Nurvo;
using namespace Nurvo::DataStorage;
using CMM::cProfile;
using CMM::cXForm;

TEST(CMMWorkerThreadTest, ScreenChangeReachesACacheBornOnAnEndedThread)
{
    qunsetenv("DISPLAY");
    const PixelFormat rgb(ChannelSet{Red, Green, Blue}, TypeU8);
    const cProfile::ptr_t wide = Nurvo::Test::wideRGB();
    SmartPtr<CMM::cProcessing> processing;
    // The first colour conversion of the process runs on a worker thread, which then ends.
    Nurvo::Test::RunOnQThread([&] {
        const cProfile::ptr_t screen = ManagerCMM_Profile()->Get(QStringLiteral("*SCREEN0"));
        processing = GetProcessingCMM(rgb, wide, rgb, screen, -1, -1, QFlags<CMM::eXForm_Flags>(QFlag(-1)));
    });
    ASSERT_TRUE(processing);
    const cXForm::ptr_t before(const_cast<cXForm*>(processing->XForm()));

    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    cManagerCMM_XForm* cache = ManagerCMM_XForm();
    EXPECT_EQ(registry->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(cache->thread(), QCoreApplication::instance()->thread());
    QSignalSpy profiles(registry, SIGNAL(ProfileChanged(Nurvo::CMM::cProfile::ptr_t, Nurvo::CMM::cProfile::ptr_t)));
    QSignalSpy xforms(cache, SIGNAL(XFormChanged(Nurvo::CMM::cXForm::ptr_t, Nurvo::CMM::cXForm::ptr_t)));
    ASSERT_TRUE(profiles.isValid() && xforms.isValid());

    const cProfile::ptr_t old = registry->Get(QStringLiteral("*SCREEN0"));
    const cProfile::ptr_t monitor = Nurvo::Test::adobeRGB();
    registry->Register("*SCREEN0", monitor);

    ASSERT_EQ(profiles.count(), 1);
    EXPECT_EQ(profiles.at(0).at(0).value<cProfile::ptr_t>(), monitor);
    EXPECT_EQ(profiles.at(0).at(1).value<cProfile::ptr_t>(), old);
    // Without waiting for any event loop: the cache has already followed.
    ASSERT_EQ(xforms.count(), 1);
    const cXForm::ptr_t rebuilt = xforms.at(0).at(0).value<cXForm::ptr_t>();
    EXPECT_EQ(xforms.at(0).at(1).value<cXForm::ptr_t>(), before);
    ASSERT_TRUE(rebuilt && rebuilt->IsValid());
    EXPECT_NE(rebuilt, before);
    const SmartPtr<CMM::cProcessing> now =
        GetProcessingCMM(rgb, wide, rgb, monitor, -1, -1, QFlags<CMM::eXForm_Flags>(QFlag(-1)));
    ASSERT_TRUE(now);
    EXPECT_EQ(now->XForm(), rebuilt.get());
}
