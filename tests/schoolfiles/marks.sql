-- The marks of both years, as the marks sheet saves them: each row with
-- its session.
BEGIN;
INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, max_marks,
  pass_marks, obtained_marks, academic_session) VALUES
  ('ADM-2025-001', 'Class 5', 'A', 'Annual Exam', 'MAT5', 'Mathematics', 100, 33, 88, '2025-2026'),
  ('ADM-2025-002', 'Class 5', 'A', 'Annual Exam', 'MAT5', 'Mathematics', 100, 33, 41, '2025-2026');
COMMIT;
BEGIN;
INSERT INTO marks_entry (student_id, class_name, section_name, exam_type, subject_code, subject_name, max_marks,
  pass_marks, obtained_marks, academic_session) VALUES
  ('ADM-2025-001', 'Class 6', 'A', 'Half Yearly Exam', 'MAT6', 'Mathematics', 100, 33, 78, '2026-2027'),
  ('ADM-2025-002', 'Class 6', 'A', 'Half Yearly Exam', 'MAT6', 'Mathematics', 100, 33, 25, '2026-2027'),
  ('ADM-2025-001', 'Class 6', 'A', 'Half Yearly Exam', 'ENG6', 'English', 100, 33, 70, '2026-2027'),
  ('ADM-2025-002', 'Class 6', 'A', 'Half Yearly Exam', 'ENG6', 'English', 100, 33, 52, '2026-2027');
COMMIT;
