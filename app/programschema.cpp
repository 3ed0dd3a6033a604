// The school file's whole schema: every subsystem's area, handed to the core once.
#include "app/programschema.h"

#include "academic/academicschema.h"
#include "accounts/accountsschema.h"
#include "core/schema.h"
#include "exams/examsschema.h"
#include "fees/feesschema.h"
#include "payroll/payrollschema.h"
#include "staff/staffschema.h"
#include "students/studentsschema.h"

void registerProgramSchema()
{
    // The order in which a new file gets them: the shared tables first, then
    // each subsystem's own (the campus services and the statements keep none
    // of their own).
    Schema::setProgramAreas({Schema::coreArea(), AcademicSchema::area(), StudentsSchema::area(), StaffSchema::area(),
                             FeesSchema::area(), PayrollSchema::area(), ExamsSchema::area(), AccountsSchema::area()});
}
