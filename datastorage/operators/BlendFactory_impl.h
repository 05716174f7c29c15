#pragma once

#include "datastorage/operators/FourTypeOperator_impl.h"

#include "datastorage/operators/DataProcessing_blend_impl.h"
#include "datastorage/operators/DataProcessing_ipol3_impl.h"
#include "datastorage/operators/DataProcessing_ipol5_impl.h"

// Included only by the factory translation units of one result type each.

// Every blend and interpolation operator for result type R.
#define NURVO_BLEND_FACTORY_MEMBERS(R)                                                                                 \
    template BaseDataProcessing* newFourTypeOperator<NormalBlendOf, R>(ChannelType, ChannelType, ChannelType);         \
    template BaseDataProcessing* newFourTypeOperator<DataProcessing_ipol3, R>(ChannelType, ChannelType, ChannelType);  \
    template BaseDataProcessing* newFourTypeOperator<DataProcessing_ipol5, R>(ChannelType, ChannelType, ChannelType);
