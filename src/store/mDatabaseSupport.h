// The front of the code database store: one include for the procedures of
// mDatabaseSupport, which live in files by job.
#pragma once

#include "services/NodeKeys.h"
#include "store/BlobFields.h"
#include "store/CDbAdmin.h"
#include "store/CGetCode.h"
#include "store/CodeDatabaseFile.h"
#include "store/Compacting.h"
#include "store/DatabaseDetails.h"
#include "store/EmergencyRepair.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"
#include "store/StoreContext.h"
