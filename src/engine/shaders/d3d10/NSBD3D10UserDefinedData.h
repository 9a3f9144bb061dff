#pragma once
// User data of NSB shaders read for the Direct3D 10 side: the same named blocks as the
// Direct3D 9 classes, reporting under their own class names.
#include "engine/shaders/nsb/NSBConstantMap.h"

NiSmartPointer(NSBD3D10UserDefinedDataBlock);

class NSBD3D10UserDefinedDataBlock : public NSBUserDefinedDataBlock
{
public:
    using NSBUserDefinedDataBlock::NSBUserDefinedDataBlock;

protected:
    const char* ReportName() const override { return "NSBD3D10UserDefinedDataBlock"; }
};

NiSmartPointer(NSBD3D10UserDefinedDataSet);

class NSBD3D10UserDefinedDataSet : public NSBUserDefinedDataSet
{
public:
    // The maker the Direct3D 10 shader's reader installs.
    static NSBUserDefinedDataSet* Make() { return new NSBD3D10UserDefinedDataSet; }

protected:
    const char* ReportName() const override { return "NSBD3D10UserDefinedDataSet"; }
    NSBUserDefinedDataBlock* MakeBlock(const char* pcName) const override
    {
        return new NSBD3D10UserDefinedDataBlock(pcName);
    }
};
