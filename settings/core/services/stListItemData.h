// The list control's row record; the SDK declares it, since the framework's list control takes it too.
#pragma once

#include <QMRListItemData.h>
