// The look-alike class library in one include: strings, containers and files.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "MacUtils/Mfc/String.h"
#include "MacUtils/Mfc/MapPtrToPtr.h"
#include "MacUtils/Mfc/MapString.h"
#include "MacUtils/Mfc/PtrList.h"
#include "MacUtils/Mfc/PtrArray.h"
#include "MacUtils/Mfc/Array.h"
