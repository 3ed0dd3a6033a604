-- The same marks as a version whose marks carry no session saves them.
BEGIN;
INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, max_marks,
  pass_marks, obtained_marks) VALUES
  ('ADM-2025-001', 'Class 5', 'A', 'Annual Exam', 'MAT5', 'Mathematics', 100, 33, 88),
  ('ADM-2025-002', 'Class 5', 'A', 'Annual Exam', 'MAT5', 'Mathematics', 100, 33, 41);
COMMIT;
BEGIN;
INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, max_marks,
  pass_marks, obtained_marks) VALUES
  ('ADM-2025-001', 'Class 6', 'A', 'Half Yearly Exam', 'MAT6', 'Mathematics', 100, 33, 78),
  ('ADM-2025-002', 'Class 6', 'A', 'Half Yearly Exam', 'MAT6', 'Mathematics', 100, 33, 25),
  ('ADM-2025-001', 'Class 6', 'A', 'Half Yearly Exam', 'ENG6', 'English', 100, 33, 70),
  ('ADM-2025-002', 'Class 6', 'A', 'Half Yearly Exam', 'ENG6', 'English', 100, 33, 52);
COMMIT;
