-- A small school's rows, written as the program's screens write them (the
-- same columns and values), onto a file the released version's own start
-- made. The file's own triggers keep that version's figures as they go.
PRAGMA foreign_keys = ON;

BEGIN;
INSERT INTO institution_profile (id, inst_name, tagline, address, current_session, principal_name)
VALUES (1, 'Riverside Public School', 'Learning for life', '12 Canal Road, Pune', '2026-2027', 'R. Deshpande');
INSERT INTO classes (class_name, class_code) VALUES ('Class 5', 'C5'), ('Class 6', 'C6'), ('Class 7', 'C7');
INSERT INTO sections_table (class_name, section_name) VALUES ('Class 5', 'A'), ('Class 6', 'A'), ('Class 7', 'A');
INSERT INTO subjects (class_name, subject_name, subject_code) VALUES
  ('Class 5', 'Mathematics', 'MAT5'), ('Class 5', 'English', 'ENG5'),
  ('Class 6', 'Mathematics', 'MAT6'), ('Class 6', 'English', 'ENG6');
COMMIT;

-- 2025-2026: the fee structure, two admissions and their receipts. (The
-- marks of both years follow in marks.sql.)
BEGIN;
INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) VALUES
  ('Class 5', '2025-2026', 'Tuition Fee', 12000.0), ('Class 5', '2025-2026', 'Admission Fee', 2000.0);
COMMIT;
BEGIN;
INSERT INTO student_admissions (admission_date, class, section, roll_no, session, student_name, dob, gender,
  blood_group, caste, aadhar_no, father_name, occupation, mother_name, mobile, email, current_address,
  permanent_address, passing_years, previous_school, previous_class, passing_percentage, grade, tc_number,
  photo_path, admission_no)
VALUES ('2025-04-10', 'Class 5', 'A', '1', '2025-2026', 'Asha Rao', '2015-08-14', 'Female', 'B+', 'General', '',
        'Vikram Rao', 'Engineer', 'Lata Rao', '9822000001', '', '4 Hill View, Pune', '4 Hill View, Pune', '', '', '',
        '', '', '', '', 'ADM-2025-001'),
       ('2025-04-11', 'Class 5', 'A', '2', '2025-2026', 'Om Prakash', '2015-02-03', 'Male', 'O+', 'General', '',
        'Ravi Prakash', 'Farmer', 'Sita Devi', '9822000002', '', 'Ward 7, Pune', 'Ward 7, Pune', '', '', '', '', '',
        '', '', 'ADM-2025-002');
COMMIT;
BEGIN;
INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, payment_mode, ref_no, date,
  academic_session, ref_numbered)
VALUES ('ADM-2025-001', 14000.0, 0.0, 14000.0, 0.0, 'Cash', 'TXN-250502-0001', '2025-05-02', '2025-2026', 1);
INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES
  ((SELECT MAX(id) FROM fee_receipts), 'Tuition Fee', 12000.0, 'structure'),
  ((SELECT MAX(id) FROM fee_receipts), 'Admission Fee', 2000.0, 'charged');
COMMIT;
BEGIN;
INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, payment_mode, ref_no, date,
  academic_session, ref_numbered)
VALUES ('ADM-2025-002', 12000.0, 0.0, 10000.0, 2000.0, 'Cash', 'TXN-250610-0002', '2025-06-10', '2025-2026', 1);
INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES
  ((SELECT MAX(id) FROM fee_receipts), 'Tuition Fee', 12000.0, 'structure');
COMMIT;

-- The promotion into 2026-2027, as the promotion screen moves a class.
BEGIN;
UPDATE student_admissions SET session = '2026-2027', class = 'Class 6', section = 'A', roll_no = ''
WHERE admission_no = 'ADM-2025-001';
UPDATE student_admissions SET session = '2026-2027', class = 'Class 6', section = 'A', roll_no = ''
WHERE admission_no = 'ADM-2025-002';
COMMIT;

-- 2026-2027: the year's structures, two new admissions and receipts. The
-- counter's cart leaves the admission fee out; the clerk adds it by hand.
BEGIN;
INSERT INTO fee_structure_master (class_name, academic_session, particular_name, amount) VALUES
  ('Class 5', '2026-2027', 'Tuition Fee', 12500.0), ('Class 5', '2026-2027', 'Admission Fee', 2000.0),
  ('Class 6', '2026-2027', 'Tuition Fee', 13000.0), ('Class 6', '2026-2027', 'Examination Fees', 1500.0),
  ('Class 7', '2026-2027', 'Tuition Fee', 14000.0);
COMMIT;
BEGIN;
INSERT INTO student_admissions (admission_date, class, section, roll_no, session, student_name, dob, gender,
  blood_group, caste, aadhar_no, father_name, occupation, mother_name, mobile, email, current_address,
  permanent_address, passing_years, previous_school, previous_class, passing_percentage, grade, tc_number,
  photo_path, admission_no)
VALUES ('2026-04-05', 'Class 5', 'A', '1', '2026-2027', 'Meera Iyer', '2016-01-20', 'Female', 'A+', 'General', '',
        'Suresh Iyer', 'Teacher', 'Anita Iyer', '9822000003', '', '9 Lake Road, Pune', '9 Lake Road, Pune', '', '', '',
        '', '', '', '', 'ADM-2026-001'),
       ('2026-04-07', 'Class 7', 'A', '1', '2026-2027', 'Kabir Singh', '2014-05-30', 'Male', 'AB+', 'General', '',
        'Harpreet Singh', 'Trader', 'Simran Kaur', '9822000004', '', '22 Mill Lane, Pune', '22 Mill Lane, Pune', '',
        'St. Mary''s School', 'Class 6', '81', 'A', '', '', 'ADM-2026-002');
COMMIT;
BEGIN;
INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, payment_mode, ref_no, date,
  academic_session, ref_numbered)
VALUES ('ADM-2026-001', 14500.0, 0.0, 14500.0, 0.0, 'Cash', 'TXN-260405-0003', '2026-04-05', '2026-2027', 1);
INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES
  ((SELECT MAX(id) FROM fee_receipts), 'Tuition Fee', 12500.0, 'structure'),
  ((SELECT MAX(id) FROM fee_receipts), 'Admission Fee', 2000.0, 'charged');
COMMIT;
BEGIN;
INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, payment_mode, ref_no, date,
  academic_session, ref_numbered)
VALUES ('ADM-2025-001', 14500.0, 500.0, 8000.0, 6000.0, 'Online', 'TXN-260701-0004', '2026-07-01', '2026-2027', 1);
INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES
  ((SELECT MAX(id) FROM fee_receipts), 'Tuition Fee', 13000.0, 'structure'),
  ((SELECT MAX(id) FROM fee_receipts), 'Examination Fees', 1500.0, 'structure');
COMMIT;
BEGIN;
INSERT INTO fee_receipts (admission_no, grand_total, discount, paid_amount, balance, payment_mode, ref_no, date,
  academic_session, ref_numbered)
VALUES ('ADM-2026-002', 14200.0, 0.0, 5000.0, 9200.0, 'Cash', 'TXN-261201-0005', '2026-12-01', '2026-2027', 1);
INSERT INTO fee_receipt_items (receipt_id, fee_name, amount, line_kind) VALUES
  ((SELECT MAX(id) FROM fee_receipts), 'Tuition Fee', 14000.0, 'structure'),
  ((SELECT MAX(id) FROM fee_receipts), 'Late Fee', 200.0, 'charged');
COMMIT;

-- The books: a head of the operator's, a payment voucher out of the cash.
BEGIN;
INSERT INTO account_heads (head_name, account_group, opening_balance, balance_type, notes, active, created_at,
  updated_at)
VALUES ('Stationery Expenses', 'Indirect Expenses', 0.0, 'Liability/Payable (-)', '', 1, '2026-11-20 10:15:00',
        '2026-11-20 10:15:00');
INSERT OR REPLACE INTO accounts (account_name, account_type, opening_balance, opening_type, notes)
VALUES ('Stationery Expenses', 'Indirect Expenses', 0.0, 'Cr', '');
COMMIT;
BEGIN;
INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, remarks, total_amount, created_at)
VALUES ('VCH-202611-0001', '2026-11-20', 'Payment', 'City Stationers', 'Chalk and registers', 1250.0,
        '2026-11-20 10:20:00');
INSERT INTO voucher_details (voucher_no, line_no, account_name, narration, debit_amt, credit_amt, paid_to,
  received_from) VALUES
  ('VCH-202611-0001', 1, 'Stationery Expenses', 'Chalk and registers', 1250.0, 0.0, 'City Stationers', ''),
  ('VCH-202611-0001', 2, 'Cash Account', 'Chalk and registers', 0.0, 1250.0, 'City Stationers', '');
COMMIT;

-- Staff and payroll: a teacher, her salary set-up, November's salary and its voucher.
BEGIN;
INSERT INTO staff_master (staff_name, designation, mobile, email, gender, dob, doj, qualification, current_address,
  permanent_address, basic_salary, blood_group, status)
VALUES ('Sunita Verma', 'Teacher', '9876500001', 'sunita@example.org', 'Female', '1988-03-12', '2024-06-01',
        'M.Sc., B.Ed.', '3 Park Street, Pune', '3 Park Street, Pune', 30000.0, 'O+', 'Active');
INSERT INTO salary_setup (staff_name, basic_salary, hra_allowance, pf_deduction, gross_pay, joining_date,
  bank_account, ifsc_code)
VALUES ('Sunita Verma', 30000.0, 5000.0, 1800.0, 33200.0, '2024-06-01', '50100012345', 'HDFC0001234');
COMMIT;
BEGIN;
INSERT OR REPLACE INTO monthly_salary_generation (pay_month, pay_year, staff_name, total_days, present_days,
  loan_deduction, net_paid, process_date, base_gross, earned_gross, pending_advance)
VALUES ('November', '2026', 'Sunita Verma', 30, 30, 0.0, 33200.0, '2026-12-01', 33200.0, 33200.0, 0.0);
INSERT INTO voucher_headers (voucher_no, voucher_date, voucher_type, party_name, remarks, total_amount, created_at)
VALUES ('PRL-NOV26-37800000', '2026-12-01', NULL, NULL, NULL, 0.0, '2026-12-01 10:30:00');
INSERT INTO voucher_details (voucher_no, line_no, account_name, narration, debit_amt, credit_amt, paid_to,
  received_from) VALUES
  ('PRL-NOV26-37800000', 1, 'Cash Account', 'Salary Payment to Sunita Verma - November 2026', 0.0, 33200.0, NULL,
   NULL),
  ('PRL-NOV26-37800000', 2, 'Staff Salary', 'Salary Paid to Sunita Verma - November 2026', 33200.0, 0.0, NULL,
   NULL);
COMMIT;
