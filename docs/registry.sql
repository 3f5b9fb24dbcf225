-- The tables of Serial Engraver's shared job registry (PostgreSQL 13 or later).
-- A station makes them when asked (--create-log) if allowed; otherwise run this script
-- once as a user who may (psql -f registry.sql postgresql://owner@host/database),
-- then let the stations' users in, for example:
--   GRANT serial_engraver_station TO station;
-- The role serial_engraver_station (made here when this user may make roles)
-- has only what a station needs: to read the registry, to add jobs, their runs
-- and checks, and to move a job's state on (written, failed, void, released),
-- never to delete a job or a run, nor to change what a job engraves or claims.
-- Changes by the tables' owner are recorded in registry_changes, and stations
-- check the whole registry before their next job.
BEGIN;
CREATE EXTENSION IF NOT EXISTS btree_gist;
CREATE SCHEMA serial_engraver;
CREATE TABLE serial_engraver.registry_version (version integer NOT NULL);
INSERT INTO serial_engraver.registry_version VALUES (0);
CREATE TABLE serial_engraver.jobs (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  time text NOT NULL,
  first_serial text NOT NULL,
  last_serial text NOT NULL,
  first_value bigint,
  last_value bigint,
  plate_count bigint NOT NULL,
  text_height text NOT NULL,
  depth text NOT NULL,
  safe_z text NOT NULL,
  feed_rate text NOT NULL,
  orientation integer NOT NULL,
  z_direction text NOT NULL,
  arc_codes text NOT NULL,
  controller text NOT NULL,
  output_path text NOT NULL,
  file_size bigint NOT NULL,
  sha256 text NOT NULL,
  program_version text NOT NULL,
  user_name text NOT NULL,
  host_name text NOT NULL,
  state text NOT NULL CHECK (state IN ('reserved', 'written', 'failed', 'void')),
  reason text NOT NULL DEFAULT '',
  units text NOT NULL DEFAULT 'inch',
  spindle_rpm text NOT NULL DEFAULT '',
  dwell text NOT NULL DEFAULT '',
  park_x text NOT NULL DEFAULT '',
  park_y text NOT NULL DEFAULT '',
  park_z text NOT NULL DEFAULT '',
  serial_format text NOT NULL DEFAULT '{N}',
  digits integer NOT NULL DEFAULT 0,
  recorded_at timestamptz NOT NULL DEFAULT now(),
  claim_format text,
  claim_counters int8range,
  imported_from text UNIQUE,
  CONSTRAINT serials_claimed_once EXCLUDE USING gist
    (claim_format WITH =, claim_counters WITH &&) WHERE (state <> 'failed')
);
CREATE TABLE serial_engraver.serial_runs (
  job_id bigint NOT NULL REFERENCES serial_engraver.jobs (id),
  length integer NOT NULL,
  first_text text COLLATE "C" NOT NULL,
  last_text text COLLATE "C" NOT NULL
);
CREATE INDEX serial_runs_by_text ON serial_engraver.serial_runs (length, last_text);
UPDATE serial_engraver.serial_runs SET first_text = replace(first_text, ' ', ''),
  last_text = replace(last_text, ' ', ''), length = length(replace(first_text, ' ', ''))
  WHERE first_text LIKE '% %' OR last_text LIKE '% %';
CREATE TABLE serial_engraver.registry_changes (
  id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  changed_at timestamptz NOT NULL DEFAULT now(),
  changed_by text NOT NULL DEFAULT session_user,
  change text NOT NULL
);
CREATE TABLE serial_engraver.registry_checks (
  checked_at timestamptz NOT NULL DEFAULT now(),
  changes_seen bigint NOT NULL
);
CREATE FUNCTION serial_engraver.record_change() RETURNS trigger
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = serial_engraver, pg_temp AS $$
BEGIN
  INSERT INTO serial_engraver.registry_changes (change)
    VALUES (TG_TABLE_NAME || ' ' || TG_OP || ' ' || row_to_json(OLD)::text);
  RETURN NULL;
END $$;
CREATE TRIGGER runs_changed AFTER UPDATE OR DELETE ON serial_engraver.serial_runs
  FOR EACH ROW EXECUTE FUNCTION serial_engraver.record_change();
CREATE TRIGGER jobs_deleted AFTER DELETE ON serial_engraver.jobs
  FOR EACH ROW EXECUTE FUNCTION serial_engraver.record_change();
CREATE TRIGGER jobs_guard_changed AFTER UPDATE ON serial_engraver.jobs FOR EACH ROW
  WHEN (OLD.first_serial IS DISTINCT FROM NEW.first_serial
    OR OLD.last_serial IS DISTINCT FROM NEW.last_serial
    OR OLD.first_value IS DISTINCT FROM NEW.first_value
    OR OLD.last_value IS DISTINCT FROM NEW.last_value
    OR OLD.plate_count IS DISTINCT FROM NEW.plate_count
    OR OLD.serial_format IS DISTINCT FROM NEW.serial_format
    OR OLD.digits IS DISTINCT FROM NEW.digits
    OR OLD.claim_format IS DISTINCT FROM NEW.claim_format
    OR OLD.claim_counters IS DISTINCT FROM NEW.claim_counters
    OR OLD.id IS DISTINCT FROM NEW.id)
  EXECUTE FUNCTION serial_engraver.record_change();
CREATE FUNCTION serial_engraver.refuse_state_going_back() RETURNS trigger
  LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.state <> OLD.state AND NOT (OLD.state = 'reserved'
      OR (OLD.state = 'written' AND NEW.state = 'void')) THEN
    RAISE EXCEPTION 'job %: a % job cannot become %', OLD.id, OLD.state, NEW.state
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER jobs_state_moves_on BEFORE UPDATE OF state ON serial_engraver.jobs
  FOR EACH ROW EXECUTE FUNCTION serial_engraver.refuse_state_going_back();
UPDATE serial_engraver.jobs AS copy
  SET imported_from = regexp_replace(copy.imported_from, ' at [^ ]*$', '')
  WHERE copy.imported_from ~ ' at [^ ]*$' AND NOT EXISTS (
    SELECT FROM serial_engraver.jobs AS other
    WHERE other.id < copy.id AND other.imported_from ~ ' at [^ ]*$'
      AND regexp_replace(other.imported_from, ' at [^ ]*$', '') =
          regexp_replace(copy.imported_from, ' at [^ ]*$', ''));
ALTER TABLE serial_engraver.jobs DROP CONSTRAINT jobs_state_check;
ALTER TABLE serial_engraver.jobs ADD CONSTRAINT jobs_state_check
  CHECK (state IN ('reserved', 'written', 'failed', 'void', 'released'));
ALTER TABLE serial_engraver.jobs DROP CONSTRAINT serials_claimed_once;
ALTER TABLE serial_engraver.jobs ADD CONSTRAINT serials_claimed_once EXCLUDE USING gist
  (claim_format WITH =, claim_counters WITH &&) WHERE (state NOT IN ('failed', 'released'));
CREATE OR REPLACE FUNCTION serial_engraver.refuse_state_going_back() RETURNS trigger
  LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.state <> OLD.state AND NOT (OLD.state = 'reserved'
      OR (OLD.state = 'written' AND NEW.state = 'void')
      OR (OLD.state = 'failed' AND NEW.state = 'released')) THEN
    RAISE EXCEPTION 'job %: a % job cannot become %', OLD.id, OLD.state, NEW.state
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END $$;
ALTER TABLE serial_engraver.jobs
  ADD COLUMN fixture text NOT NULL DEFAULT '',
  ADD COLUMN slots text NOT NULL DEFAULT '',
  ADD COLUMN job_date text NOT NULL DEFAULT '',
  ADD COLUMN code_data text NOT NULL DEFAULT '',
  ADD COLUMN code_module text NOT NULL DEFAULT '',
  ADD COLUMN code_tool text NOT NULL DEFAULT '',
  ADD COLUMN marking_rules text NOT NULL DEFAULT '';
CREATE TABLE serial_engraver.plate_voids (
  job_id bigint NOT NULL REFERENCES serial_engraver.jobs (id),
  plate bigint NOT NULL,
  reason text NOT NULL,
  voided_at text NOT NULL,
  PRIMARY KEY (job_id, plate)
);
DO $$
BEGIN
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'serial_engraver_station') THEN
    GRANT SELECT, INSERT ON serial_engraver.plate_voids TO serial_engraver_station;
  END IF;
END $$;
CREATE TABLE serial_engraver.listed_texts (
  job_id bigint NOT NULL REFERENCES serial_engraver.jobs (id),
  plate bigint NOT NULL,
  text text NOT NULL,
  PRIMARY KEY (job_id, plate)
);
DO $$
BEGIN
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'serial_engraver_station') THEN
    GRANT SELECT, INSERT ON serial_engraver.listed_texts TO serial_engraver_station;
  END IF;
END $$;
UPDATE serial_engraver.registry_version SET version = 7;
DO $$
BEGIN
  BEGIN
    CREATE ROLE serial_engraver_station NOLOGIN;
  EXCEPTION WHEN duplicate_object OR unique_violation OR insufficient_privilege THEN
    NULL;
  END;
  IF EXISTS (SELECT FROM pg_roles WHERE rolname = 'serial_engraver_station') THEN
    GRANT USAGE ON SCHEMA serial_engraver TO serial_engraver_station;
    GRANT SELECT ON ALL TABLES IN SCHEMA serial_engraver TO serial_engraver_station;
    GRANT INSERT ON serial_engraver.jobs, serial_engraver.serial_runs,
      serial_engraver.registry_checks, serial_engraver.plate_voids,
      serial_engraver.listed_texts
      TO serial_engraver_station;
    GRANT UPDATE (state, reason, time, output_path, file_size, sha256)
      ON serial_engraver.jobs TO serial_engraver_station;
  END IF;
END $$;
COMMIT;
