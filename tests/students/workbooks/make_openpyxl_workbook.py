# Makes students_openpyxl.xlsx, the import fixture as python3-openpyxl writes it (inline strings).
# students_libreoffice.xlsx is LibreOffice's re-save of it and richtext_libreoffice.xlsx
# LibreOffice's save of richtext.fods (shared strings with rich-text runs):
#   soffice --headless --convert-to 'xlsx:Calc Office Open XML' --outdir OUT FILE
import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Students"
ws.append(["Student Name", "Father Name", "Class", "Section", "Mobile"])
ws.append(["  Asha Verma ", "Ravi Verma", "Class 5", "B", "9876543210"])
ws.append(["Kabir O'Neil", " Sunil Kumar ", 10, "A", 9812345678])
ws.append(["   ", "Ghost Father", "Class 1", "A", "123"])
ws.append([None, "No Name", "Class 1", "A", "456"])
ws.append(["Meera"])
ws.append(["Tarun", True, "Class 1", "A", 98.5])
ws.cell(row=9, column=1, value="Zoya Khan")
ws.cell(row=9, column=3, value="+2 1st Yr Arts")
notes = wb.create_sheet("Notes")
notes.append(["Not a student", "x"])
wb.save("students_openpyxl.xlsx")
