#pragma once

namespace Nurvo::Document::FileFormat {

// One CIE Lab colour.
template <class T>
struct LabStruct
{
    T L = 0;
    T a = 0;
    T b = 0;
};

} // namespace Nurvo::Document::FileFormat
