// String ids of the application's own start-up.
#ifndef TOVANEL_APP_RES_H
#define TOVANEL_APP_RES_H

#define IDP_OLE_INIT_FAILED 100

#endif
