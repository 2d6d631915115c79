// The dock screen: one dock of an army's country at a time with its berths, and the jobs started
// in a free berth (new construction, refit, repair) or the scrapping of a berth's ship.
#pragma once

struct panel;
struct ship_doc;

constexpr int DOCK_BERTH_N = 8;
constexpr int DOCK_SMALL_BERTH_N = 4;
constexpr int DOCK_MERCHANT_HULL = 1200;  // 1200-1203: a new hull of merchant class first + n
// Berth jobs.
enum dock_job : int { DJ_NONE = 0, DJ_NEW = 1, DJ_REFIT = 2, DJ_REPAIR = 3 };
// Modes of the job panel.
enum dock_job_mode : int { DM_NEW = 0, DM_REPAIR = 1, DM_REFIT = 2 };
// Game options read here: the mass-production setting and the class-year setting.
constexpr int OPT_MASS_PROD = 1;
constexpr int OPT_CLASS_YEAR = 11;

// Opens the screen modeless (dock 0 selected): 0, or -1 with narration 41 when the army's country
// has no dock.
int dock_open(int army, int priority);
void dock_close();
panel* dock_panel();
// The job panel: the chosen ship, 1200-1203 for a new merchant hull, a mass-produced hull, or -1.
int dock_job_open(int priority, int mode, int side, int dock, int berth);
// The mass-producible classes: the warship slot of a new hull, or -1.
int dock_class_open(int priority, int side);
// Puts the ship into berth b of dock d with the job.
void dock_start_job(int side, int dock, int berth, int ship, int job);

// The side's dock record 0-6 / 0-12, null outside.
ship_doc* dock_rec(int side, int dock);
// The screen's commands on the selected berth.
enum dock_cmd : int { DC_NEW = 0, DC_REFIT = 1, DC_REPAIR = 2, DC_SCRAP = 3, DC_CLOSE = 4 };
void dock_command(int cmd);
void dock_select(int dock_index, int berth);

struct dock_view {
    int army = -1, side = -1;
    int docks[13]{};
    int dock_n = 0;
    int sel = -1;       // index into docks
    int berth_n = 0;
    int berth = -1;
    int priority = 0;
};
const dock_view& dock_state();
