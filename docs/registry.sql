-- The tables of Serial Engraver's shared job registry (PostgreSQL 13 or later).
-- A station makes them when asked (--create-log) if allowed; otherwise run this script
-- once as a user who may (psql -f registry.sql postgresql://owner@host/database),
-- then let the stations' users in, for example:
--   GRANT USAGE ON SCHEMA serial_engraver TO station;
--   GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA serial_engraver TO station;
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
ALTER TABLE serial_engraver.jobs DROP CONSTRAINT jobs_state_check;
ALTER TABLE serial_engraver.jobs ADD CONSTRAINT jobs_state_check
  CHECK (state IN ('reserved', 'written', 'failed', 'void', 'released'));
UPDATE serial_engraver.registry_version SET version = 2;
COMMIT;
