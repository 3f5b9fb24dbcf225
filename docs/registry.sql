-- The tables of Serial Engraver's shared job registry (PostgreSQL 13 or later).
-- Stations make them on first use when their user may; otherwise run this script
-- once as a user who may (psql -f registry.sql postgresql://owner@host/database),
-- then let the stations' users in, for example:
--   GRANT USAGE ON SCHEMA serial_engraver TO station;
--   GRANT SELECT, INSERT, UPDATE ON ALL TABLES IN SCHEMA serial_engraver TO station;
BEGIN;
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
  recorded_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX jobs_by_range ON serial_engraver.jobs (first_value, last_value);
UPDATE serial_engraver.registry_version SET version = 1;
COMMIT;
